/*
 * Fills the information dialog's captions from the program's texts and lets the user switch to
 * another text definition file. RangBClick only puts the chosen name into Rangage; the change
 * handler RangageChange does the checking, writes the setting and adopts the file in
 * state_.msgFilePath. Refuse shows the reason and puts back the name taken from that path.
 * restoringName_ marks the form's own writes to Rangage, so that they are not taken for a choice.
 */
#include "editor/info_form.h"

#include "app/failure_texts.h"
#include "app/startup.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "common/version.h"
#include "settings/settings.h"

namespace pelkano {

namespace {

constexpr std::string_view kInfoSection = "frmInfo";

// The name without its folder; a name without any folder is itself.
std::string NameOnly(const std::string& path) {
  return path.find_first_of("/\\") == std::string::npos ? path : FileNameOf(path);
}

}  // namespace

InfoForm::InfoForm(AppState& state, Platform platform) : state_(state), platform_(platform) {
  // Held for the whole constructor, because its last line sets Rangage after onChange is attached.
  // Without it, opening the dialog would check the current file and write the setting again.
  const ScopedFlag restoring(restoringName_);
  const auto msg = [this](std::string_view key) { return state_.GetMsg(kInfoSection, key); };
  window.name = "Info";
  window.caption = msg("Text0");
  for (size_t i = 1; i < Label.size(); ++i) {
    Label[i].state.name = "Label" + std::to_string(i);
    Add(&Label[i]);
  }
  Label[1].state.caption = msg("Text1");
  Label[2].state.caption = msg("Text2");
  Label[3].state.caption = msg("Text3") + " " + msg("Text5");
  Label[4].state.caption = msg("Text4") + " " + msg("Text6");
  for (size_t i = 5; i <= 8; ++i) Label[i].state.visible = false;
  Label[9].state.caption = msg("Text9");
  Label[10].state.caption = msg("Text7");
  Label[11].state.caption = msg("Text11");
  Label[12].state.caption = msg("Text8");
  Version.state.name = "Version";
  Add(&Version);
  // On screen a label: only RangB's choice writes it.
  Rangage.readOnly = true;
  Add(&Rangage);
  Add(&RangB);
  Version.state.caption = std::string("Version ") + kVersion;
  RangB.state.caption = msg("Text13");
  RangB.onClick = [this] { RangBClick(); };
  Rangage.onChange = [this] { RangageChange(); };
  Rangage.SetText(NameOnly(state_.msgFilePath));
}

void InfoForm::Show() {
  visible_ = true;
  if (window_) window_->ShowDialog();
  Changed();
}

void InfoForm::Hide() {
  visible_ = false;
  if (window_) window_->HideDialog();
  Changed();
}

void InfoForm::Activated() {
  if (window_) window_->FocusControl("Dummy");
}

void InfoForm::Changed() {
  if (window_) window_->FormChanged();
}

void InfoForm::RangBClick() {
  FileDialogRequest request;
  request.title = state_.GetMsg(kInfoSection, "Text14");
  request.filters.push_back({state_.GetMsg(kInfoSection, "Text13") + " (*.msg)", "*.msg"});
  request.defaultExtension = ".msg";
  request.initialFile = std::string(TrimSpaces(Rangage.text()));
  request.initialFolder = state_.appPath;
  if (const std::optional<std::string> chosen = platform_.files.OpenFile(request)) {
    // Only the name is passed on, so a file picked in another folder is looked up in the program
    // folder: "/other/x.msg" is checked as appPath + "x.msg".
    Rangage.SetText(NameOnly(*chosen));
  }
  // Runs after a cancelled choice as well, so the focus leaves the button either way.
  if (window_) window_->FocusControl("Dummy");
  Changed();
}

void InfoForm::Refuse(const std::string& text) {
  platform_.messages.Show(text, MsgIcon::Exclamation, MsgButtons::Ok);
  PutNameBack();
}

// The flag keeps this SetText from starting another check, which could refuse the old name too and
// come back here.
void InfoForm::PutNameBack() {
  const ScopedFlag restoring(restoringName_);
  Rangage.SetText(NameOnly(state_.msgFilePath));
}

void InfoForm::RangageChange() {
  if (restoringName_) return;
  // The settings file keeps one value per line.
  if (Rangage.text().find_first_of("\r\n") != std::string::npos) {
    Refuse(MsgText(&state_.texts, "MSG72"));
    return;
  }
  const std::string name(TrimSpaces(Rangage.text()));
  // The file is always the one of that name in the program folder.
  const std::string path = state_.appPath + name;
  // With an empty name path would be the program folder itself, so that case is refused before the
  // file is looked for.
  if (name.empty() || !FileExists(path)) {
    Refuse(path + " " + state_.GetMsg("MSG", "MSG5"));
    return;
  }
  // Any other file would leave every caption blank at the next start.
  if (!IsUsableMsgFile(path, state_.codePage)) {
    Refuse(MsgText(&state_.texts, "MSG70", {name}));
    return;
  }
  // A session that keeps its hands off the settings adopts the file for itself alone.
  FileFailure why;
  // With read-only settings the left operand is false and WriteIni is not called. Otherwise a
  // result of 0 counts as failure, and why picks the message: MSG189 with the reason when there is
  // one, else MSG71.
  if (!state_.settingsReadOnly &&
      state_.settings().WriteIni("Config", "TEXT FILE", name, &why) == 0) {
    Refuse(
        why ? MsgText(&state_.texts, "MSG189", {state_.iniPath, FileReasonText(why, &state_.texts)})
            : MsgText(&state_.texts, "MSG71", {state_.iniPath}));
    return;
  }
  // Set after the write has succeeded: if it came earlier, a failed write would make PutNameBack
  // show the refused name.
  state_.msgFilePath = path;
  platform_.messages.Show(state_.GetMsg("MSG", "MSG21") + "\n" + state_.GetMsg("MSG", "MSG22"),
                          MsgIcon::Information, MsgButtons::Ok);
}

}  // namespace pelkano
