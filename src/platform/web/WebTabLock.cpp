#include "platform/web/WebTabLock.h"

#include <emscripten.h>

namespace sizeway {

namespace {

// The body below is JavaScript, kept as written.
// clang-format off

// Module.sizewayTabWait shows that the game is open in another tab; Module.sizewayTabHold takes
// the notice away, marks this tab as holding the lock and goes on with the game
// (sizeway_tab_granted) once, right after the script that took it, not on a later animation
// frame.
EM_JS(void, sizeway_define_tab_states, (), {
    var notice = null;
    var granted = false;
    Module.sizewayTabWait = function() {
        if (notice || Module.sizewayTab === 'held') return;
        notice = document.createElement('div');
        notice.id = 'sizeway-other-tab';
        notice.setAttribute('role', 'alert');
        notice.textContent = 'The game is open in another tab. Close that tab to play here.';
        notice.style.cssText = 'position:fixed;left:0;top:0;right:0;bottom:0;display:flex;' +
            'align-items:center;justify-content:center;padding:32px;box-sizing:border-box;' +
            'text-align:center;font:600 22px/1.4 sans-serif;color:#fff;background:#1d2b44;' +
            'z-index:10';
        document.body.appendChild(notice);
        console.log('the game is open in another tab: waiting for it to close');
    };
    Module.sizewayTabHold = function() {
        if (notice) notice.remove();
        notice = null;
        Module.sizewayTab = 'held';
        if (granted) return;
        granted = true;
        Promise.resolve().then(function() { _sizeway_tab_granted(); });
    };
});

// Module.sizewayTabRollCall: a roll call on a BroadcastChannel. A tab asks who plays, the tab
// that plays answers, and a tab that hears no answer within a moment plays. A waiting tab asks
// again every few seconds (a tab that ended without a word answers no more) and at once when
// the playing one says it closes; of tabs asking at the same time the lowest id wins.
EM_JS(void, sizeway_define_tab_roll_call, (), {
    Module.sizewayTabRollCall = function(name) {
        var channel = new BroadcastChannel(name);
        var id = Math.random();
        var beaten = false;
        var timer = 0;
        var ask = function(after) {
            clearTimeout(timer);
            timer = setTimeout(function() {
                beaten = false;
                channel.postMessage({ kind: 'who', id: id });
                timer = setTimeout(function() {
                    if (beaten) {
                        Module.sizewayTabWait();
                        return ask(2000);
                    }
                    Module.sizewayTabHold();
                    window.addEventListener('pagehide', function() {
                        channel.postMessage({ kind: 'gone', id: id });
                    });
                }, 300);
            }, after);
        };
        channel.onmessage = function(event) {
            var message = event.data || {};
            if (message.kind === 'who') {
                if (Module.sizewayTab === 'held') {
                    channel.postMessage({ kind: 'here', id: id });
                } else if (message.id < id) {
                    beaten = true;
                }
            } else if (message.kind === 'here') {
                beaten = true;
            } else if (message.kind === 'gone' && Module.sizewayTab !== 'held') {
                ask(50);
            }
        };
        ask(0);
    };
});

// Module.sizewayTab is "waiting" until this tab holds the lock, then "held". The lock is held
// until the page goes away; the browser releases it then.
EM_JS(void, sizeway_claim_tab, (), {
    var name = 'sizeway-game';
    var wait = Module.sizewayTabWait;
    var hold = Module.sizewayTabHold;
    var rollCall = function() { Module.sizewayTabRollCall(name); };
    Module.sizewayTab = 'waiting';
    var locks = navigator.locks;
    var forever = function() {
        hold();
        return new Promise(function() {});
    };
    if (locks && typeof locks.request === 'function') {
        locks.request(name, { ifAvailable: true }, function(lock) {
            if (lock) return forever();
            wait();
            locks.request(name, forever);
            return null;
        }).catch(function() {
            // Refused in this context (an opaque origin): the roll call instead.
            if (Module.sizewayTab === 'held') return;
            if (typeof BroadcastChannel === 'function') {
                rollCall();
            } else {
                hold();
            }
        });
    } else if (typeof BroadcastChannel === 'function') {
        rollCall();
    } else {
        hold();
    }
});

// clang-format on

std::function<void()> whenGranted;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sizeway_tab_granted() {
    std::function<void()> granted = std::move(whenGranted);
    if (granted) granted();
}

void WebTabLock::Claim(std::function<void()> granted) {
    whenGranted = std::move(granted);
    sizeway_define_tab_states();
    sizeway_define_tab_roll_call();
    sizeway_claim_tab();
}

}  // namespace sizeway
