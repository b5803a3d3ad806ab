#include "tools/wallgauge/dntckSceneLights.h"

dntckSceneLights::dntckSceneLights(dntckKvDoc* session) : m_session(session) {}

dntckSceneLights::~dntckSceneLights() = default;

void dntckSceneLights::Apply() {}

void dntckSceneLights::Restore() {}
