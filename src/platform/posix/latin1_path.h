// Host paths are bytes of the host's single-byte code page; a POSIX file system names
// files in UTF-8. A path that names nothing as given is tried once more with its
// non-UTF-8 parts read as Latin-1.
#pragma once

#include "platform/posix/posix_path.h"

// When path (already with "/" separators) names no file, and some of its components
// are not valid UTF-8, and the path with those components converted from Latin-1 to
// UTF-8 names a file, or names one in a folder that exists where the path's own folder
// does not, path becomes the converted one. Every other path stays as it is: one that
// names a file, one that is valid UTF-8, one whose conversion finds nothing either.
// Allocates nothing.
void PosixTryLatin1Path(PosixPath* path);
