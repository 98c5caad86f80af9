#include "platform/web/WebDownload.h"

#include <emscripten.h>

namespace sizeway {

namespace {

// The body below is JavaScript, kept as written. The bytes are copied out of the module's
// memory at once; the link's address is let go once the browser has had time to take it.
// clang-format off
EM_JS(void, sizeway_offer_download, (const char* name, const char* bytes, int size), {
    const data = HEAPU8.slice(bytes, bytes + size);
    const url = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
});
// clang-format on

}  // namespace

void WebDownload::Offer(const std::string& name, std::string_view bytes) {
    sizeway_offer_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace sizeway
