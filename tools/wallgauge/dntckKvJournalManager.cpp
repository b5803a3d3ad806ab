#include "tools/wallgauge/dntckKvJournalManager.h"

dntckKvJournalManager::dntckKvJournalManager(CKvApp* app) : JournalManager(app) {}

dntckKvJournalManager::~dntckKvJournalManager() = default;

void dntckKvJournalManager::RecordStart() {}

void dntckKvJournalManager::RecordThinRun(double, int, const CString&) {}

void dntckKvJournalManager::RecordThickRun(double, double, bool, int, const CString&) {}

void dntckKvJournalManager::RecordBody(const CString&) {}

void dntckKvJournalManager::RecordClose() {}
