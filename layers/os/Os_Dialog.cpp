#include "layers/os/Os_Dialog.h"

#include <SDL.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "layers/os/Os_Video.h"

namespace {

constexpr size_t kAnswerLength = 256;

Uint32 SDLKindOf(OsDialogKind kind) {
    switch (kind) {
        case OsDialogKind::Information: return SDL_MESSAGEBOX_INFORMATION;
        case OsDialogKind::Warning: return SDL_MESSAGEBOX_WARNING;
        case OsDialogKind::Error: return SDL_MESSAGEBOX_ERROR;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

int ClampDefault(int defaultButton, size_t count) {
    if (count == 0) return 0;
    return defaultButton >= 0 && static_cast<size_t>(defaultButton) < count ? defaultButton : 0;
}

bool ShowSystemDialog(OsWindow* parent, OsDialogKind kind, const std::string& title,
                      const std::string& text, const std::vector<std::string>& buttons,
                      int defaultButton, int& chosen) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Uint32 flags = static_cast<int>(i) == defaultButton
                                 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT
                                 : 0;
        data.push_back(SDL_MessageBoxButtonData{flags, static_cast<int>(i), buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{SDLKindOf(kind), Os_GetSDLWindow(parent), title.c_str(), text.c_str(),
                                 static_cast<int>(data.size()), data.data(), nullptr};
    int buttonId = -1;
    if (SDL_ShowMessageBox(&box, &buttonId) != 0) return false;
    chosen = buttonId >= 0 ? buttonId : defaultButton;
    return true;
}

std::string Trimmed(const char* text) {
    std::string result = text;
    while (!result.empty() && std::strchr(" \t\r\n", result.back()) != nullptr) result.pop_back();
    size_t start = 0;
    while (start < result.size() && std::strchr(" \t", result[start]) != nullptr) ++start;
    return result.substr(start);
}

}  // namespace

int Os_ConsoleDialog(std::FILE* input, std::FILE* output, const std::string& title,
                     const std::string& text, const std::vector<std::string>& buttons,
                     int defaultButton) {
    defaultButton = ClampDefault(defaultButton, buttons.size());
    if (output != nullptr) {
        std::fprintf(output, "%s\n%s\n", title.c_str(), text.c_str());
        for (size_t i = 0; i < buttons.size(); ++i) {
            std::fprintf(output, "  [%zu] %s%s\n", i + 1, buttons[i].c_str(),
                         static_cast<int>(i) == defaultButton ? " (default)" : "");
        }
        std::fflush(output);
    }
    if (input == nullptr || buttons.size() <= 1) return defaultButton;
    char line[kAnswerLength];
    if (std::fgets(line, sizeof line, input) == nullptr) return defaultButton;
    const std::string answer = Trimmed(line);
    char* end = nullptr;
    const long number = std::strtol(answer.c_str(), &end, 10);
    if (!answer.empty() && *end == '\0' && number >= 1 && static_cast<size_t>(number) <= buttons.size()) {
        return static_cast<int>(number - 1);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (strcasecmp(answer.c_str(), buttons[i].c_str()) == 0) return static_cast<int>(i);
    }
    return defaultButton;
}

int Os_ShowDialog(OsWindow* parent, OsDialogKind kind, const std::string& title,
                  const std::string& text, const std::vector<std::string>& buttons,
                  int defaultButton) {
    defaultButton = ClampDefault(defaultButton, buttons.size());
    if (Os_VideoIsRunning() && !Os_VideoIsHeadless()) {
        int chosen = defaultButton;
        if (ShowSystemDialog(parent, kind, title, text, buttons, defaultButton, chosen)) return chosen;
    }
    std::FILE* input = isatty(STDIN_FILENO) ? stdin : nullptr;
    return Os_ConsoleDialog(input, stderr, title, text, buttons, defaultButton);
}

bool Os_ConsoleTextInput(std::FILE* input, std::FILE* output, const std::string& title, const std::string& prompt,
                         const std::string& defaultText, std::string& answer) {
    if (output != nullptr) {
        std::fprintf(output, "%s\n%s [%s]: ", title.c_str(), prompt.c_str(), defaultText.c_str());
        std::fflush(output);
    }
    if (input == nullptr) return false;
    std::string line;
    char piece[kAnswerLength];
    bool readAny = false;
    while (std::fgets(piece, sizeof piece, input) != nullptr) {
        readAny = true;
        line += piece;
        if (!line.empty() && line.back() == '\n') break;
    }
    if (!readAny) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    answer = line.empty() ? defaultText : line;
    return true;
}
