#pragma once

// The budget code of a total line of a settlement certificate, made from pieces of its rows' codes. The schemes write
// it as pieces joined by "+": "(p-n)" is the n characters of the row's code from position p, and a text in quotes
// stands as it is.
//
//     CodeTemplate("(1-3)+'000'+(18-3)").applied("90120230024050000150") == "901000150"

#include <QString>
#include <vector>

namespace zelmina {

class CodeTemplate {
public:
    // Throws an Error that quotes the text when it is not such a template.
    explicit CodeTemplate(QStringView text);

    // A piece beyond the end of the code gives what there is of it.
    QString applied(QStringView code) const;

private:
    struct Piece {
        int from = 0;  // 0: a text
        int length = 0;
        QString text;
    };
    std::vector<Piece> pieces_;
};

}  // namespace zelmina
