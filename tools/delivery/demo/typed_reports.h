#pragma once

#include "delivery/demo/books.h"
#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// What the accountants have typed into the attachments of the explanatory note for December. The administration's:
// the number of its subordinates and the court decisions on its obligations, which nobody calculates, and what the
// postings do not know of the rest: the kind and the issuer of its investments, the water company that transferred
// part of its profit, the kind of its bank loans and the bank's code. The chief administrator's "Расчет" of its
// consolidated report adds them up. Its court decisions are typed every quarter, and saved of March too, so that the
// first quarter opens with what last December left not executed. The institutions': the kind of the bonds that they
// hold and the bank's OKPO, and the sports school's the kind of its bank loan too. The school's: the reason of the
// change of its balance that its stock-take made, in its own folder and in the chief administrator's, whose
// consolidated report sums it. Calculated again, the reports keep what was typed.
void add_typed_reports(YearContent& content, Role role, const Municipality& books);
// The court decisions that last December left not executed, which this year's open with; and the water company's
// name, INN and OKOPF beside the part of its profit of that year, which the body that consolidates the territory needs
// in its 0503374 of last year as of this.
void add_typed_reports_last_december(YearContent& content, Role role, const Municipality& books);

}  // namespace zelmina::demo
