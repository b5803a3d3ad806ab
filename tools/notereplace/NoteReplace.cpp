// NoteReplace's exports: start-up in the host, the Find/Replace command and its enable states
// and the automation object.
