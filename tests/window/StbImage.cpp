// The image reader's implementation, compiled apart: third-party code, its warnings are not ours.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
