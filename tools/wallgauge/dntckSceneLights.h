// The document lights while a result is shown: dimmed to about 1/255 of their strength, because
// the result's material colours run up to 255, and put back when the display ends.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

#include <vector>

class dntckKvDoc;

class dntckSceneLights {
public:
    explicit dntckSceneLights(dntckKvDoc* session);
    ~dntckSceneLights();
    dntckSceneLights(const dntckSceneLights&) = delete;
    dntckSceneLights& operator=(const dntckSceneLights&) = delete;

    /// Dims the first two directional, spot or point lights and the ambient light of the
    /// document's environment folder, and switches every further light off.
    void Apply();
    /// Puts back what Apply changed.
    void Restore();
    /// Forgets the saved names and the list of lights switched off.
    void Clear();

private:
    /// The saved values of the ambient light.
    struct Ambient {
        CString name;
        double intensity = 0, second = 0, third = 0;
        LONG colour = 0;
        SHORT first = 0, last = 0;
        bool saved = false;
        /// It was off and Apply switched it on.
        bool switchedOn = false;
    };
    /// The saved values of one dimmed light.
    struct Light {
        CString name;
        double ambient = 0, diffuse = 0, specular = 0;
        LONG colour = 0;
        SHORT enabled = 0, fixed = 0;
        double direction[3] = {};
    };

    /// Selects the light `name` alone, as the host's light switches want it.
    bool SelectLight(const CString& name);

    dntckKvDoc* m_session;
    Ambient m_ambient;
    std::vector<Light> m_changed;
    std::vector<CString> m_switchedOff;
};
