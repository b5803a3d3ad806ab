// Progress of a symmetry check in the shared six-stage progress dialog, with cancel.
#pragma once

/// The weights of the six stages of a check's progress window.
extern const int dnsckProgressWeights[6];

/// Reports a fixed point of a check (codes 0 to 4); false once the user cancelled.
bool dnsckShowProgress(int code, int value, const wchar_t* text);
/// The body-difference engine's progress callback for the face comparison; false once the
/// user cancelled.
bool dnsckBodyDiffProgress(long event, long value);
