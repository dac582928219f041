// Functions the external-call tests define and call. Each result encodes its arguments by
// position, so a swapped or dropped argument shows in the number.
#include <cstdio>
#include <cstring>
#include <thread>

#include "Files/Extension/Extension_CallbackSet.h"

namespace {
ExtensionPostMapEventFn g_ExtCallPost = nullptr;
ExtensionMapCreateFn g_ExtCallCreate = nullptr;
ExtensionMapAddDoubleFn g_ExtCallAddDouble = nullptr;
ExtensionMapAddStringFn g_ExtCallAddString = nullptr;
char g_ExtCallText[256];

double ExtCallTextWeight(const char* text) { return text != nullptr ? static_cast<double>(std::strlen(text)) : -1.0; }
}  // namespace

extern "C" {

double extcall_constant() { return 42.0; }
double extcall_add(double a, double b) { return a + b; }
double extcall_length(const char* text) { return ExtCallTextWeight(text); }

// Positions weigh 1, 10, 100, 1000; texts count by their length.
double extcall_mix4(double a, const char* b, double c, const char* d) {
    return a + 10.0 * ExtCallTextWeight(b) + 100.0 * c + 1000.0 * ExtCallTextWeight(d);
}
double extcall_texts4(const char* a, const char* b, const char* c, const char* d) {
    return ExtCallTextWeight(a) + 10.0 * ExtCallTextWeight(b) + 100.0 * ExtCallTextWeight(c) +
           1000.0 * ExtCallTextWeight(d);
}

// Each argument weighs its position + 1.
double extcall_sum5(double a, double b, double c, double d, double e) { return a + 2 * b + 3 * c + 4 * d + 5 * e; }
double extcall_sum16(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                     double a9, double a10, double a11, double a12, double a13, double a14, double a15) {
    const double values[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
    double sum = 0.0;
    for (int i = 0; i < 16; ++i) sum += (i + 1) * values[i];
    return sum;
}

const char* extcall_join(const char* a, double n, const char* b) {
    std::snprintf(g_ExtCallText, sizeof g_ExtCallText, "%s|%g|%s", a != nullptr ? a : "(null)", n,
                  b != nullptr ? b : "(null)");
    return g_ExtCallText;
}
const char* extcall_null_text() { return nullptr; }

void extcall_RegisterCallbacks(ExtensionPostMapEventFn post, ExtensionMapCreateFn create,
                               ExtensionMapAddDoubleFn addDouble, ExtensionMapAddStringFn addString) {
    g_ExtCallPost = post;
    g_ExtCallCreate = create;
    g_ExtCallAddDouble = addDouble;
    g_ExtCallAddString = addString;
}

// From a thread of its own: a map {"n": value, "source": "extcall"} posted as eventNumber, and
// then calls the engine must refuse (an unknown map, null keys and texts). Returns the sum of
// the refused calls' answers (0 when every one was refused).
double extcall_post_from_thread(double value, double eventNumber) {
    if (g_ExtCallPost == nullptr) return -1.0;
    double refused = 0.0;
    std::thread worker([&] {
        const ExtensionMapTriple triples[] = {{"n", value, nullptr}};
        const int32_t map = g_ExtCallCreate(1, triples);
        g_ExtCallAddString(map, "source", "extcall");
        g_ExtCallPost(map, static_cast<int32_t>(eventNumber));
        const ExtensionMapTriple nullKey[] = {{nullptr, 1.0, nullptr}};
        refused += g_ExtCallCreate(1, nullKey) + 1;  // -1 when refused
        refused += g_ExtCallCreate(-3, triples) + 1;
        refused += g_ExtCallAddDouble(987654, "k", 1.0);
        refused += g_ExtCallAddString(987654, "k", "v");
        refused += g_ExtCallAddDouble(map, nullptr, 1.0);
        g_ExtCallPost(987654, static_cast<int32_t>(eventNumber));
    });
    worker.join();
    return refused;
}

}  // extern "C"
