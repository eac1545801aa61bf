#pragma once
// The boss ladder's progress, the saved "availbleBoss": the highest boss id the hub lets the player
// enter. It only ever rises, so beating an earlier boss again never locks a later one.
namespace BossProgress {

// The saved value clamped into 0 .. the number of boss rows (every boss beaten); a saved value outside
// is logged (once per value) and read clamped.
int Available();
// Boss id was beaten: the value becomes id + 1 unless it is already higher (clamped like Available).
void Beaten(int id);

}  // namespace BossProgress
