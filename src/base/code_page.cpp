#include "base/code_page.h"

#include <string_view>

namespace zelmina {
namespace {

// The characters of the bytes 128 to 255.
constexpr std::u16string_view upper_1251 =
    u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\x98™љ›њќћџ"
    u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    u"абвгдежзийклмнопрстуфхцчшщъыьэюя";
constexpr std::u16string_view upper_866 =
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    u"абвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
static_assert(upper_1251.size() == 128 && upper_866.size() == 128);

std::u16string_view upper_half(CodePage page) {
    return page == CodePage::windows_1251 ? upper_1251 : upper_866;
}

}  // namespace

std::optional<unsigned char> to_byte(QChar c, CodePage page) {
    const char16_t code = c.unicode();
    if (code < 128) return code;
    if (page == CodePage::windows_1251 && code >= u'А' && code <= u'я') return 0xC0 + (code - u'А');
    const std::size_t at = upper_half(page).find(code);
    if (at == std::u16string_view::npos) return std::nullopt;
    return 128 + at;
}

QByteArray encode(QStringView text, CodePage page) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) *out++ = char(to_byte(c, page).value_or('?'));
    return bytes;
}

QString decode(QByteArrayView bytes, CodePage page) {
    const std::u16string_view upper = upper_half(page);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const unsigned char byte : bytes) *out++ = byte < 128 ? char16_t(byte) : upper[byte - 128];
    return text;
}

}  // namespace zelmina
