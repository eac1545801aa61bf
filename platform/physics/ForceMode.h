#pragma once
// How Rigidbody::AddForce reads its vector: a force or acceleration over the next physics step, or an
// instant change of momentum (Impulse) or of velocity (VelocityChange).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
