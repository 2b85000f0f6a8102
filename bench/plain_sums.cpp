/*
 * Reads the header and the column descriptors once, then goes through the records in blocks of
 * about 1 MiB and adds the amounts, in whole hundredths, to a hash map under the joined key texts.
 * The map gives its groups back in no set order, so digest_of sorts the lines before hashing them,
 * and sums made by different readers can be compared as one short text. A read that falls short or
 * a column that the file lacks ends in an Error.
 */
#include "plain_sums.h"

#include <QCryptographicHash>
#include <charconv>
#include <fstream>
#include <unordered_map>

#include <map>
#include "base/error.h"

namespace zelmina::bench {
namespace {

// The offset counts from the start of the record, whose byte 0 is the deletion mark, so the first
// column lies at 1.
struct Column {
    int offset = 0;
    int width = 0;
    char type = 0;
};

// The view points into the caller's block and holds only until the next read fills it. Leading
// blanks stay; kopecks passes over them.
std::string_view trimmed(const char* bytes, const Column& column) {
    std::string_view text(bytes + column.offset, column.width);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

// In hundredths; the field has two decimals or none.
qint64 kopecks(std::string_view digits) {
    // "-3.07" gathers 307 with two decimals counted and gives -307; "12" has no point, so the loop
    // at the end multiplies twice and gives 1200. A blank field gives 0.
    qint64 whole = 0;
    int fraction = -1;
    bool negative = false;
    for (const char digit : digits) {
        if (digit == '-') negative = true;
        if (digit == '.') fraction = 0;
        if (digit < '0' || digit > '9') continue;
        whole = whole * 10 + (digit - '0');
        if (fraction >= 0) ++fraction;
    }
    for (fraction = std::max(fraction, 0); fraction < 2; ++fraction) whole *= 10;
    return negative ? -whole : whole;
}

// Lowest byte first: the bytes 61 01 (hex) give 0x0161, which is 353. Without the cast to quint8 a
// byte above 0x7F would spread its sign over the number.
quint32 little(const char* bytes, int size) {
    quint32 number = 0;
    for (int n = size - 1; n >= 0; --n) number = number << 8 | quint8(bytes[n]);
    return number;
}

}  // namespace

QStringList plain_sums(const QString& path, const QStringList& key, const QStringList& others, const QString& amount) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    char head[32];
    if (!file.read(head, 32)) throw Error("cannot read " + path);
    const quint32 count = little(head + 4, 4);
    const int header_size = int(little(head + 8, 2)), record_size = int(little(head + 10, 2));

    std::map<std::string, Column> columns;
    std::vector<char> descriptors(header_size - 32);
    file.read(descriptors.data(), descriptors.size());
    // Descriptors take 32 bytes each, and 0x0D stands after the last. They hold widths, so each
    // offset is the sum of the widths before it.
    for (int at = 0, offset = 1; at + 32 <= int(descriptors.size()) && descriptors[at] != 0x0D; at += 32) {
        std::string name(descriptors.data() + at, strnlen(descriptors.data() + at, 11));
        std::ranges::transform(name, name.begin(), [](char c) { return char(std::tolower(c)); });
        const int width = quint8(descriptors[at + 16]);
        columns[name] = {offset, width, descriptors[at + 11]};
        offset += width;
    }
    const auto column = [&](const QString& name) {
        const auto found = columns.find(name.toStdString());
        if (found == columns.end()) throw Error("no column " + name);
        return found->second;
    };
    std::vector<Column> keys, decoded;
    for (const QString& name : key) keys.push_back(column(name));
    for (const QString& name : others) decoded.push_back(column(name));
    const Column sum = column(amount);

    std::unordered_map<std::string, qint64> sums;
    std::string group;
    qint64 checksum = 0;  // of the other columns, so that their decoding is not left out
    // A whole number of records, so that none is split between two reads: 10,485 of them at 100
    // bytes each. A record longer than 1 MiB still gets room for one.
    std::vector<char> block(std::size_t(record_size) * std::max(1, (1 << 20) / record_size));
    file.seekg(header_size);
    for (quint32 done = 0; done < count;) {
        const quint32 records = std::min<quint32>(count - done, block.size() / record_size);
        if (!file.read(block.data(), std::streamsize(records) * record_size)) throw Error("cannot read " + path);
        for (quint32 n = 0; n < records; ++n) {
            const char* record = block.data() + std::size_t(n) * record_size;
            // The mark of a deleted record, which still counts in the header's number of records.
            if (*record == '*') continue;
            group.clear();
            // The separator keeps "ab" + "c" apart from "a" + "bc", and the last one is what the
            // sum is later written after.
            for (const Column& part : keys) group.append(trimmed(record, part)).push_back('|');
            for (const Column& other : decoded) {
                const std::string_view text = trimmed(record, other);
                qint64 date = 0;
                if (other.type == 'D') std::from_chars(text.data(), text.data() + text.size(), date);
                checksum += other.type == 'D' ? date : qint64(text.size());
            }
            sums[group] += kopecks(trimmed(record, sum));
        }
        done += records;
    }

    QStringList groups;
    for (const auto& [text, kopecks] : sums) {
        // The sign is written apart because dividing drops it for small sums: -5 gives 0 whole and
        // 05 hundredths, printed as "-0.05".
        const QString sign = kopecks < 0 ? "-" : "";
        groups << QString::fromLocal8Bit(text) + sign + QString::number(std::abs(kopecks) / 100) + '.' +
                      QString::number(std::abs(kopecks) % 100).rightJustified(2, u'0');
    }
    if (checksum == 0 && !groups.isEmpty() && !others.isEmpty()) throw Error("the other columns are blank in " + path);
    return groups;
}

// Takes its own copy, since it sorts it. The hash is cut to 12 hex digits, enough to tell results
// apart at a glance.
QString digest_of(QStringList groups) {
    groups.sort();
    const QByteArray hash = QCryptographicHash::hash(groups.join(u'\n').toUtf8(), QCryptographicHash::Sha1);
    return QString("%1 groups, %2").arg(groups.size()).arg(QString::fromLatin1(hash.toHex().left(12)));
}

}  // namespace zelmina::bench
