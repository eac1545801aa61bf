/*
 * Answers the footstep clip event with a positioned sound, and leaves other events unhandled by
 * returning false.
 */
#include "presentation/audio/FootstepSounds.h"

#include "presentation/audio/GlobalAudioPlayer.h"

bool FootstepSounds::OnAnimationEvent(std::string_view function, std::string_view) {
    if (function != kEvent) return false;
    if (audible) GlobalAudioPlayer::PlaySFXAtPosition(kSound, transform()->position());
    return true;
}
