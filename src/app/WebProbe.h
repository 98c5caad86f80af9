#pragma once

// What a browser test may ask a running page (build/web/sizeway.html): the texts and buttons the
// interface shows and where, and the scale the perfect automatic player would drag to now, so
// a test can play with real touch events through the same decisions. It looks; it never acts.
// Only the browser build has it, as the page function Module._sizeway_probe(), which returns
// one JSON object:
//   {"texts": [TEXT, ...],                       every active, enabled text
//    "buttons": [{"name", "x", "y", "w", "h"}, ...]   active buttons: centres in CSS pixels
//                                               from the page's top-left, and sizes
//    "maxY": number,                            the drag distance of the full value, CSS
//                                               pixels (0 without a drag input)
//    "value": number,                           the drag input's published value
//    "time": number,                            the game's real time since it started (s)
//    "racing": bool, "scale": number}           a race runs; the perfect player's wanted scale

namespace sizeway {

class Scene;
class FrontEnd;

/// Answers the page's probe from `scene`, drawn on `frontEnd`; both must outlive the page.
void InstallWebProbe(Scene& scene, FrontEnd& frontEnd);

}  // namespace sizeway
