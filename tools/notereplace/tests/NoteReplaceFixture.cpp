#include "tools/notereplace/tests/NoteReplaceFixture.h"
