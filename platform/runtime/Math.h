#pragma once
// Everything numeric the game uses.
#include "platform/runtime/Color.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Matrix4x4.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector2.h"
#include "platform/runtime/Vector3.h"
#include "platform/runtime/Vector4.h"
