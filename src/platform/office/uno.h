/*
 * Converts between Qt and UNO for the office code and ties a Sheet to its UNO objects. Text,
 * paths, interfaces and properties each pass through a small helper here, and those that query an
 * interface throw when the office object lacks it. Work run through guarded() may let such
 * exceptions fly, because they leave it as the program's own Error. Sheet::Remote keeps the
 * references of one sheet and turns the program's cell ranges into UNO's.
 */
#pragma once

// What the two sources that speak UNO share. Its headers are slow to compile, so no other file includes this one.
// The build generates the headers of exactly the types that are included here.

#define LINUX
#define UNX
// The UNO headers take the name of the C++ binding from this macro while they are being read, so
// it has to stand above the includes.
#define CPPU_ENV gcc3

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/XBridgeFactory.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/connection/XConnector.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/i18n/XForbiddenCharacters.hpp>
#include <com/sun/star/i18n/XLocaleData.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/ConditionOperator.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellFormatRangesSupplier.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XCellSeries.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetConditionalEntries.hpp>
#include <com/sun/star/sheet/XSheetPageBreak.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyle.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QUrl>

#include "platform/office/office_process.h"
#include "platform/workbook.h"

namespace zelmina::office {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using Object = Reference<css::uno::XInterface>;
using Properties = std::vector<std::pair<const char*, Any>>;

// Both sides hold UTF-16, so the units are copied without conversion. The length is passed along,
// which keeps a view that has no terminating null within its bounds.
inline rtl::OUString to_uno(QStringView text) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

inline QString from_uno(const rtl::OUString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

inline rtl::OUString file_url(const QString& path) {
    return to_uno(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// Asks an object for another of its interfaces. A null source or an unsupported interface throws a
// UNO exception, so the result can be used without a null check.
template <class Interface, class Source>
Reference<Interface> as(const Source& source) {
    return {source, css::uno::UNO_QUERY_THROW};
}

// Reads one property by its ASCII name. When the stored value does not convert to T, the
// extraction leaves T{} in place and reports nothing, so T has to fit the property's UNO type.
template <class T>
T get(const Object& object, const char* property) {
    T value{};
    as<css::beans::XPropertySet>(object)->getPropertyValue(rtl::OUString::createFromAscii(property)) >>= value;
    return value;
}

// In the order given.
void set(const Object& object, const Properties& properties);
Sequence<css::beans::PropertyValue> arguments(const Properties& properties);

// Of the running office.
Object service(const char* name);
QString scratch_file(const QString& extension);

// Lets no UNO exception out, and does not wait for ever.
template <class Work>
auto guarded(const Work& work) {
    // Made before the try block, so that it covers the whole of the work and still exists in the
    // handler.
    const OfficeRequest request;
    try {
        return work();
    } catch (const css::uno::Exception& failure) {
        // Asked before the general error is built, so an error thrown here takes the place of the
        // office's own message.
        request.throw_if_overdue();
        throw Error(NoOffice().message() + u'\n' + from_uno(failure.Message));
    }
}

}  // namespace zelmina::office

namespace zelmina {

struct Sheet::Remote {
    office::Object document;
    office::Reference<css::sheet::XSpreadsheet> sheet;
    sal_Int16 index;

    // CellRange counts rows and columns from one and gives a size, while UNO counts from zero and
    // wants the last cell included. Column 2 with 3 columns becomes 1 to 2 + 3 - 2 = 3, which is B
    // to D.
    office::Reference<css::table::XCellRange> cells(const CellRange& range) const {
        return sheet->getCellRangeByPosition(range.column - 1, range.row - 1, range.column + range.columns - 2,
                                             range.row + range.rows - 2);
    }
    // All of them as one object, to be formatted in one call.
    office::Object cells(const CellRanges& ranges) const;
    office::Object create(const char* service) const;
    office::Object row(int number) const;
    office::Object column(int number) const;
    office::Object page_style() const;
    office::Object text_part(int row, int column, int from, int length) const;
    sal_Int32 format_key(const QString& number_format) const;
};

}  // namespace zelmina
