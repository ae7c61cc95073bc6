// Big texts pass through buffers of their own size at every command (the bytes, the result, the
// text area's UTF-8; the filter's pieces). By default the C library hands such blocks back to
// the system when they are freed, so each command faults in fresh pages again: on a 10 MB text
// that is a third of the window's first command. Called once at start, before anything big is
// allocated.
#pragma once

namespace tabiro {

void KeepFreedMemoryForReuse();

}  // namespace tabiro
