#pragma once

// OpenGL ES 3.0 only: the same calls an ES 3.0 phone offers, nothing from desktop GL.
#include <GLES3/gl3.h>
