/*
 * Allocates the SDL front end; deleting it through FrontEnd also closes it.
 */
#include "platform/sdl/WindowEntry.h"

#include "platform/sdl/SdlFrontEnd.h"

extern "C" sizeway::FrontEnd* SizewayMakeWindowFrontEnd(int width, int height) {
    return new sizeway::SdlFrontEnd(width, height);
}
