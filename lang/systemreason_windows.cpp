/*
 * Turns a Win32 error code into the system's message text, or into "error" with the number when
 * the system has none.
 */
#include "systemreason.h"

#include <windows.h>

namespace lang {

QString windowsReason(unsigned long error)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in text, hence the
    // pointer-to-pointer cast. Language 0 lets the system pick its default language, and
    // IGNORE_INSERTS leaves any placeholders in the message unexpanded.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Length counts characters without the terminator, and trimming removes the line break system
    // messages end with.
    QString reason = length > 0 && text ? QString::fromWCharArray(text, int(length)).trimmed()
                                        : QStringLiteral("error %1").arg(error);
    // The buffer came from the system allocator and must be released with LocalFree, whether or
    // not its text was used.
    if (text)
        LocalFree(text);
    return reason;
}

} // namespace lang
