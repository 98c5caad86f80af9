/*
 * Finds the objects an automatic player watches and keeps each reference once it is set, so a
 * later call fills only what is missing. The controller's own references are tried before the
 * scene search, and a partial result stays for the next call.
 */
#include "app/players/GameView.h"

#include "core/object/Scene.h"

namespace sizeway {

bool GameView::Find(Scene& scene) {
    if (!gameMaster) gameMaster = FindFirstInScene<GameMaster>(scene.Roots());
    if (gameMaster) {
        if (!input) input = gameMaster->inputMaster;
        if (!human) human = gameMaster->humanPlayer;
        if (!windows && gameMaster->guiMaster) windows = gameMaster->guiMaster->_windowsManager;
    }
    if (!windows) windows = FindFirstInScene<WindowsManager>(scene.Roots());
    if (!input) input = FindFirstInScene<InputMaster>(scene.Roots());
    if (!human) human = FindFirstInScene<HumanPlayer>(scene.Roots());
    return windows && input && human;
}

WindowBase* GameView::CurrentWindow() const {
    if (!windows) return nullptr;
    return windows->currentWindow.Get();
}

}  // namespace sizeway
