#include "Win32/Win32_ErrorDialog.h"

#include <string>
#include <vector>

#include "Files/Support/Support_Thread.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_MessageBox.h"
#include "Win32/Win32_Messages.h"
#include "layers/os/Os_Clipboard.h"
#include "layers/os/Os_Dialog.h"

namespace {

enum class Choice { Abort, Ignore, Copy, Clear };

}  // namespace

int CodeErrorDialog_Show() {
    Platform_BeforeDialog();
    // Let the window settle (a pending repaint or focus change) before the dialog takes over.
    for (int i = 0; i < 2; ++i) {
        Thread_Sleep(100);
        Win32_ProcessMessages();
    }
    ErrorForm& form = Error_Form();
    std::vector<std::string> labels{"Abort"};
    std::vector<Choice> choices{Choice::Abort};
    if (form.withIgnore) {
        labels.push_back("Ignore");
        choices.push_back(Choice::Ignore);
    }
    labels.insert(labels.end(), {"Copy", "Clear"});
    choices.insert(choices.end(), {Choice::Copy, Choice::Clear});
    const int closedAnswer = form.withIgnore ? 1 : 0;
    for (;;) {
        const int index = Os_ShowDialog(nullptr, OsDialogKind::Error, "Code Error", form.text, labels, closedAnswer);
        const Choice choice = index >= 0 && static_cast<size_t>(index) < choices.size() ? choices[index]
                                                                                       : choices[closedAnswer];
        switch (choice) {
            case Choice::Abort: return kCodeErrorDialogAbort;
            case Choice::Ignore: return kCodeErrorDialogIgnore;
            case Choice::Copy: Os_SetClipboardText(form.text); break;
            case Choice::Clear: form.text.assign(1, ' '); break;
        }
    }
}
