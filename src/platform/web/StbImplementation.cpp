// The desktop links Debian's built stb library; the browser build compiles the two parts the
// renderer uses (the font baker and the PNG writer) from the same headers.

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
