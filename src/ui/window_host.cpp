#include "ui/window_host.h"

#include <QApplication>

namespace pelkano {

QtWindowHost::QtWindowHost(AppState& state, Platform platform, std::string commandLine)
    : state_(state), platform_(platform), commandLine_(std::move(commandLine)) {}

QtWindowHost::~QtWindowHost() = default;

// The list window arrives with the list window work; until then start-up ends here.
void QtWindowHost::ShowListWindow() {}

void QtWindowHost::ProcessPendingEvents() { QApplication::processEvents(); }

// The editor and its two side dialogs arrive with the editor work.
void QtWindowHost::CreateHiddenDialogs() {}

void QtWindowHost::SetEditorMagazineNumber(const std::string&) {}

bool QtWindowHost::HasWindow() const { return false; }

}  // namespace pelkano
