#pragma once

struct sqlite3;

namespace turf {

// A thin layer over SQLite's default file layer that sends each WAL frame (its 24-byte header
// and its page) in one write instead of two: a system call costs about as much as the rest of a
// set. The file receives the same bytes in the same order, and nothing is held back once a
// commit returns, so a completed set is in the OS exactly as without the layer.

// Registers the layer on first use and returns its name for sqlite3_open_v2, or nullptr when
// the default file layer lacks what it needs (then SQLite's own is used as is).
const char* FrameWriterVfsName();

// The errno of the last failed read, write, sync or truncate on the connection's database or
// WAL file (0 when none, or when the connection does not use the layer), and its reset.
int FrameWriterLastErrno(sqlite3* db);
void FrameWriterClearErrno(sqlite3* db);

}  // namespace turf
