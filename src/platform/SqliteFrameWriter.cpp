#include "platform/SqliteFrameWriter.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace turf {

namespace {

// SQLite writes every WAL frame with two system calls: the 24-byte frame header, then the page.
// A system call costs about as much as all the rest of a set, so this thin layer over the
// default VFS holds a WAL frame header back and sends it in one write together with the page
// that follows it. Any other call on the file sends a held header first, so the file receives
// the same bytes in the same order. A commit ends with a page write, so when a set returns
// nothing is held: a completed set is in the OS exactly as without this layer.

constexpr int kWalFrameHeaderBytes = 24;
constexpr const char* kVfsName = "turf-frame-writer";

struct FrameFile {
  sqlite3_file base;   // base.pMethods points at kFrameFileMethods
  sqlite3_file* real;  // the default VFS's file, allocated right behind this struct
  int lastErrno;       // errno of this file's last failed call, for error messages
  bool isWal;
  bool holding;  // a frame header waits in `header` for its page
  sqlite3_int64 heldOffset;
  unsigned char header[kWalFrameHeaderBytes];
  unsigned char* frame;  // header and page together, for the single write
  int frameSize;
};

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<FrameFile*>(file)->real;
}

// Notes errno when a call on the real file failed: SQLite itself rarely keeps it for a failed
// commit, and "disk I/O error" alone doesn't tell a full disk from a read-only one.
int Noted(FrameFile* f, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) f->lastErrno = errno;
  return rc;
}
int Noted(sqlite3_file* file, int rc) {
  return Noted(reinterpret_cast<FrameFile*>(file), rc);
}

int SendHeld(FrameFile* f) {
  if (!f->holding) return SQLITE_OK;
  f->holding = false;
  return Noted(f,
               f->real->pMethods->xWrite(f->real, f->header, kWalFrameHeaderBytes, f->heldOffset));
}

int SendHeld(sqlite3_file* file) {
  return SendHeld(reinterpret_cast<FrameFile*>(file));
}

int FrameClose(sqlite3_file* file) {
  auto* f = reinterpret_cast<FrameFile*>(file);
  const int sendRc = SendHeld(f);
  const int closeRc = f->real->pMethods->xClose(f->real);
  sqlite3_free(f->frame);
  f->frame = nullptr;
  return sendRc != SQLITE_OK ? sendRc : closeRc;
}

int FrameRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  if (int rc = SendHeld(file); rc != SQLITE_OK) return rc;
  return Noted(file, Real(file)->pMethods->xRead(Real(file), out, amount, offset));
}

int FrameWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  auto* f = reinterpret_cast<FrameFile*>(file);
  if (f->holding && offset == f->heldOffset + kWalFrameHeaderBytes) {
    const int total = kWalFrameHeaderBytes + amount;
    if (total > f->frameSize) {
      if (auto* grown = static_cast<unsigned char*>(sqlite3_realloc(f->frame, total))) {
        f->frame = grown;
        f->frameSize = total;
      }
    }
    if (total <= f->frameSize) {
      f->holding = false;
      std::memcpy(f->frame, f->header, kWalFrameHeaderBytes);
      std::memcpy(f->frame + kWalFrameHeaderBytes, data, static_cast<std::size_t>(amount));
      return Noted(f, f->real->pMethods->xWrite(f->real, f->frame, total, f->heldOffset));
    }
  }
  if (int rc = SendHeld(f); rc != SQLITE_OK) return rc;
  if (f->isWal && amount == kWalFrameHeaderBytes) {
    std::memcpy(f->header, data, kWalFrameHeaderBytes);
    f->heldOffset = offset;
    f->holding = true;
    return SQLITE_OK;
  }
  return Noted(f, f->real->pMethods->xWrite(f->real, data, amount, offset));
}

int FrameTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (int rc = SendHeld(file); rc != SQLITE_OK) return rc;
  return Noted(file, Real(file)->pMethods->xTruncate(Real(file), size));
}

int FrameSync(sqlite3_file* file, int flags) {
  if (int rc = SendHeld(file); rc != SQLITE_OK) return rc;
  return Noted(file, Real(file)->pMethods->xSync(Real(file), flags));
}

int FrameFileSize(sqlite3_file* file, sqlite3_int64* size) {
  if (int rc = SendHeld(file); rc != SQLITE_OK) return rc;
  return Noted(file, Real(file)->pMethods->xFileSize(Real(file), size));
}

int FrameLock(sqlite3_file* file, int level) {
  return Real(file)->pMethods->xLock(Real(file), level);
}

int FrameUnlock(sqlite3_file* file, int level) {
  if (int rc = SendHeld(file); rc != SQLITE_OK) return rc;
  return Real(file)->pMethods->xUnlock(Real(file), level);
}

int FrameCheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FrameFileControl(sqlite3_file* file, int op, void* arg) {
  if (int rc = SendHeld(file); rc != SQLITE_OK) return rc;
  return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int FrameSectorSize(sqlite3_file* file) {
  return Real(file)->pMethods->xSectorSize(Real(file));
}

int FrameDeviceCharacteristics(sqlite3_file* file) {
  return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

int FrameShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}

int FrameShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}

void FrameShmBarrier(sqlite3_file* file) {
  Real(file)->pMethods->xShmBarrier(Real(file));
}

int FrameShmUnmap(sqlite3_file* file, int deleteFlag) {
  return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int FrameFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  if (int rc = SendHeld(file); rc != SQLITE_OK) return rc;
  return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}

int FrameUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

const sqlite3_io_methods kFrameFileMethods = {
    3,
    FrameClose,
    FrameRead,
    FrameWrite,
    FrameTruncate,
    FrameSync,
    FrameFileSize,
    FrameLock,
    FrameUnlock,
    FrameCheckReservedLock,
    FrameFileControl,
    FrameSectorSize,
    FrameDeviceCharacteristics,
    FrameShmMap,
    FrameShmLock,
    FrameShmBarrier,
    FrameShmUnmap,
    FrameFetch,
    FrameUnfetch,
};

sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int FrameOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FrameFile*>(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->lastErrno = 0;
  f->isWal = (flags & SQLITE_OPEN_WAL) != 0;
  f->holding = false;
  f->heldOffset = 0;
  f->frame = nullptr;
  f->frameSize = 0;
  const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, f->real, flags, outFlags);
  // SQLite calls xClose only when pMethods is set, and the layer needs all of the real file's
  // methods; a real file without them is closed again and the open reported as failed.
  if (rc != SQLITE_OK || f->real->pMethods == nullptr || f->real->pMethods->iVersion < 3) {
    if (rc == SQLITE_OK && f->real->pMethods != nullptr) f->real->pMethods->xClose(f->real);
    file->pMethods = nullptr;
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  file->pMethods = &kFrameFileMethods;
  return SQLITE_OK;
}

int FrameDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir);
}
int FrameAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FrameFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* FrameDlOpen(sqlite3_vfs* vfs, const char* name) {
  return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
}
void FrameDlError(sqlite3_vfs* vfs, int size, char* out) {
  RealVfs(vfs)->xDlError(RealVfs(vfs), size, out);
}
void (*FrameDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
}
void FrameDlClose(sqlite3_vfs* vfs, void* handle) {
  RealVfs(vfs)->xDlClose(RealVfs(vfs), handle);
}
int FrameRandomness(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
}
int FrameSleep(sqlite3_vfs* vfs, int micros) {
  return RealVfs(vfs)->xSleep(RealVfs(vfs), micros);
}
int FrameCurrentTime(sqlite3_vfs* vfs, double* out) {
  return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out);
}
int FrameGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out);
}
int FrameCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

}  // namespace

const char* FrameWriterVfsName() {
  static const char* const name = []() -> const char* {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (real == nullptr || real->iVersion < 2 || real->xCurrentTimeInt64 == nullptr) return nullptr;
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(FrameFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kVfsName;
    vfs.pAppData = real;
    vfs.xOpen = FrameOpen;
    vfs.xDelete = FrameDelete;
    vfs.xAccess = FrameAccess;
    vfs.xFullPathname = FrameFullPathname;
    vfs.xDlOpen = FrameDlOpen;
    vfs.xDlError = FrameDlError;
    vfs.xDlSym = FrameDlSym;
    vfs.xDlClose = FrameDlClose;
    vfs.xRandomness = FrameRandomness;
    vfs.xSleep = FrameSleep;
    vfs.xCurrentTime = FrameCurrentTime;
    vfs.xGetLastError = FrameGetLastError;
    vfs.xCurrentTimeInt64 = FrameCurrentTimeInt64;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kVfsName : nullptr;
  }();
  return name;
}

namespace {

// The layer's files of a connection that can hold an errno: the database and its WAL.
template <class Fn>
void ForEachFrameFile(sqlite3* db, Fn fn) {
  if (db == nullptr) return;
  for (int op : {SQLITE_FCNTL_FILE_POINTER, SQLITE_FCNTL_JOURNAL_POINTER}) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", op, &file) != SQLITE_OK || file == nullptr) continue;
    if (file->pMethods == &kFrameFileMethods) fn(*reinterpret_cast<FrameFile*>(file));
  }
}

}  // namespace

int FrameWriterLastErrno(sqlite3* db) {
  int err = 0;
  ForEachFrameFile(db, [&](FrameFile& f) {
    if (err == 0) err = f.lastErrno;
  });
  return err;
}

void FrameWriterClearErrno(sqlite3* db) {
  ForEachFrameFile(db, [](FrameFile& f) { f.lastErrno = 0; });
}

}  // namespace turf
