#pragma once
// Stencil state changes recorded into an ImGui draw list as callbacks, so that interface masks clip what
// follows them. The GL backend runs them between draw commands; a list that is never drawn ignores them.
struct ImDrawList;

namespace StencilCommands {
// Following shapes raise the stencil from `depth` to depth + 1 where they cover it (no colour written
// unless showShape).
void BeginMaskWrite(ImDrawList& list, int depth, bool showShape);
// Following shapes draw only where the stencil equals `ref` (inside `ref` nested masks).
void TestEqual(ImDrawList& list, int ref);
// Following shapes draw only where the stencil differs from `ref` (a hole cut by the mask).
void TestNotEqual(ImDrawList& list, int ref);
// Following shapes lower the stencil from depth + 1 back to `depth` (undoing a mask), no colour written.
void BeginMaskErase(ImDrawList& list, int depth);
// Stencil test off.
void Disable(ImDrawList& list);
}  // namespace StencilCommands
