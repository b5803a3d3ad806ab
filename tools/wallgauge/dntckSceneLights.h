// The document lights while a result is shown: dimmed so that the result's colours show, and
// put back when the display ends.
#pragma once

class dntckKvDoc;

class dntckSceneLights {
public:
    explicit dntckSceneLights(dntckKvDoc* session);
    ~dntckSceneLights();
    dntckSceneLights(const dntckSceneLights&) = delete;
    dntckSceneLights& operator=(const dntckSceneLights&) = delete;

    void Apply();
    void Restore();

private:
    dntckKvDoc* m_session;
};
