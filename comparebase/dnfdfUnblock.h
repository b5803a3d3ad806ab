// Lifting the host's block of a compared document before a comparison tool works on it.
#pragma once

class CKvModelDoc;

/// Lifts the host's block of `doc` when it has one: 1 when it did, else 0.
int UnblockDocument(CKvModelDoc* doc);
