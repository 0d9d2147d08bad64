#pragma once
// Giving memory the program no longer uses back to the system.
//
// The allocator keeps what is freed for later allocations. Large pictures
// (a frame-sized layer, a level's sheets) freed in the middle of its heap
// stayed counted in the process's resident memory for the rest of the run:
// a lesson's stencil clip shown once left 14 MB on the map. Called where
// much has just been freed (a scene gone, pictures dropped); it costs a
// walk of the free lists, so not every frame.

namespace engine::memory {

// Returns the free pages of the heap to the system; nothing where the
// allocator offers no way to.
void releaseFreed();

}  // namespace engine::memory
