// The modal "Code Error" dialog that shows the error form: "Abort", "Ignore" (only when the
// form allows it), "Copy" (the text to the clipboard) and "Clear" (empties the text).
#pragma once

constexpr int kCodeErrorDialogIgnore = 0;
constexpr int kCodeErrorDialogAbort = 1;

// Shows the error form (Error_Form) and returns kCodeErrorDialogAbort or
// kCodeErrorDialogIgnore. Closed without a choice it answers Ignore when that is offered,
// else Abort.
int CodeErrorDialog_Show();
