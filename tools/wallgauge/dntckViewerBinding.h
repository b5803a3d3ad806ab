// The tool's handle on the viewer bridge library, loaded at run time.
#pragma once

class dntckViewerBinding {
public:
    dntckViewerBinding();
    ~dntckViewerBinding();
    dntckViewerBinding(const dntckViewerBinding&) = delete;
    dntckViewerBinding& operator=(const dntckViewerBinding&) = delete;
};
