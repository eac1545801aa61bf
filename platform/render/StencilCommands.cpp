/*
 * Records stencil operations into an ImGui draw list as callbacks, each carrying its whole request
 * in the callback's data pointer. The public functions pack an operation and a reference value,
 * and Run unpacks them when the list is drawn and sets the GL state for the draw commands that
 * follow. That state stays until the next callback changes it, so a sequence of masks has to end
 * with Disable.
 */
#include "platform/render/StencilCommands.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

namespace {

enum class Op : intptr_t { Write = 0, WriteHidden, TestEqual, TestNotEqual, Erase, Disable };

// The low four bits hold the operation and the rest the reference, so nothing is allocated or
// freed. TestEqual (2) with ref 3 packs to 3 * 16 + 2 = 50. Op values must stay below 16.
void* Pack(Op op, int ref) {
    return reinterpret_cast<void*>((static_cast<intptr_t>(ref) << 4) | static_cast<intptr_t>(op));
}

void Run(const ImDrawList*, const ImDrawCmd* cmd) {
    auto packed = reinterpret_cast<intptr_t>(cmd->UserCallbackData);
    auto op = static_cast<Op>(packed & 0xF);
    auto ref = static_cast<GLint>(packed >> 4);
    switch (op) {
        case Op::Write:
        case Op::WriteHidden:
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
            // Once a pixel is raised it no longer equals ref, so overlapping triangles of one mask
            // count once: at depth 0 a pixel goes 0 to 1 and the second triangle fails the test.
            glStencilFunc(GL_EQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glColorMask(op == Op::Write, op == Op::Write, op == Op::Write, op == Op::Write);
            break;
        case Op::Erase:
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
            glStencilFunc(GL_EQUAL, ref + 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case Op::TestEqual:
        case Op::TestNotEqual:
            glEnable(GL_STENCIL_TEST);
            // Tested shapes must not alter the mask they are tested against.
            glStencilMask(0x00);
            glStencilFunc(op == Op::TestEqual ? GL_EQUAL : GL_NOTEQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case Op::Disable:
            glDisable(GL_STENCIL_TEST);
            // Both masks are reopened because glClear obeys them too; a closed one would leave old
            // stencil or colour values in place.
            glStencilMask(0xFF);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
    }
}

}  // namespace

namespace StencilCommands {

void BeginMaskWrite(ImDrawList& list, int depth, bool showShape) {
    list.AddCallback(Run, Pack(showShape ? Op::Write : Op::WriteHidden, depth));
}
void TestEqual(ImDrawList& list, int ref) {
    list.AddCallback(Run, Pack(Op::TestEqual, ref));
}
void TestNotEqual(ImDrawList& list, int ref) {
    list.AddCallback(Run, Pack(Op::TestNotEqual, ref));
}
void BeginMaskErase(ImDrawList& list, int depth) {
    list.AddCallback(Run, Pack(Op::Erase, depth));
}
void Disable(ImDrawList& list) {
    list.AddCallback(Run, Pack(Op::Disable, 0));
}

}  // namespace StencilCommands
