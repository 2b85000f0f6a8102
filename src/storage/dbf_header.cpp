/*
 * Reads and writes the header that fixes a table's record layout. DbfHeader::read() settles the
 * code page first, since column names are decoded with it, then builds the fields, adds up their
 * offsets and gives out null bits, and last compares the file's length with the record count; a
 * mismatch throws. write_empty_table() builds the same structure for a table without records, in
 * one of the two versions that carry field flags. Later write_counters() changes a few bytes in
 * place and leaves the rest of the header alone.
 */
#include "storage/dbf_header.h"

#include <QtEndian>

namespace zelmina {
namespace {

// The header is a prefix, a descriptor for each field, an end mark and, from version 0x30, the container's name.
constexpr int prefix_size = 32;
constexpr int descriptor_size = 32;
constexpr char descriptors_end = 0x0D;
constexpr int container_name_size = 263;
constexpr int max_record_size = 65'500;
// The limit keeps the header within its 16-bit size: 2000 descriptors and one for the null flags
// take 2001 * 32 = 64,032 bytes, and the prefix, end mark and container's name bring that to
// 64,328. It is checked on writing only.
constexpr int max_fields = 2000;

namespace prefix {
constexpr int version = 0, date = 1, count = 4, size = 8, record_size = 10, flags = 28, code_page = 29;
}
namespace descriptor {
constexpr int type = 11, offset = 12, width = 16, decimals = 17, flags = 18, next_number = 19, step = 23;
}
namespace table_flag {
constexpr char index = 1, memos = 2, container = 4;
}
namespace field_flag {
constexpr char hidden = 1, nullable = 2, binary = 4, auto_increment = 8;
}

// Files of the first two versions are read as having no field flags; only the last two are
// written.
constexpr uchar version_plain = 0x03, version_with_memos = 0xF5, version_typed = 0x30, version_numbered = 0x31;
constexpr uchar mark_1251 = 0xC9, mark_866 = 0x65, older_mark_866 = 0x26;
constexpr char null_flags_type = '0';

// The width that a type always has, or 0.
int fixed_width(FieldType type) {
    switch (type) {
        case FieldType::logical: return 1;
        case FieldType::memo:
        case FieldType::integer: return 4;
        case FieldType::currency:
        case FieldType::binary_double:
        case FieldType::date:
        case FieldType::date_time: return 8;
        default: return 0;
    }
}

bool is_sound(const Field& field) {
    if (field.name.empty()) return false;
    switch (field.type) {
        case FieldType::text: return field.width >= 1 && field.width <= 255;
        case FieldType::number:
        case FieldType::floating: return field.width <= 255 && field.decimals >= 0 && field.decimals < field.width;
        case FieldType::memo: return field.width == 4 || field.width == 10;
        // read_descriptor() casts any byte to FieldType. An unknown type has fixed width 0, which
        // no width above 0 can equal, so it is refused here.
        default: return field.width > 0 && field.width == fixed_width(field.type);
    }
}

DbfField read_descriptor(const char* bytes, CodePage page, bool has_flags) {
    DbfField field;
    // A name may fill all eleven bytes without a closing zero; the limit keeps the type byte out
    // of it.
    field.name = ColumnName(decode({bytes, qsizetype(qstrnlen(bytes, descriptor::type))}, page).trimmed());
    field.type = FieldType(bytes[descriptor::type]);
    field.width = uchar(bytes[descriptor::width]);
    if (field.is_numeric() && field.type != FieldType::integer) field.decimals = uchar(bytes[descriptor::decimals]);

    const char flags = has_flags ? bytes[descriptor::flags] : 0;
    field.nullable = flags & field_flag::nullable;
    field.auto_increment = (flags & field_flag::auto_increment) && field.type == FieldType::integer;
    field.next_number = qFromLittleEndian<qint32>(bytes + descriptor::next_number);
    // With a step of 0 the counter would never move past a number it has given, so 0 counts as 1.
    field.step = std::max<int>(uchar(bytes[descriptor::step]), 1);
    return field;
}

void place_null_flags(const StagedFile& file, DbfHeader& header, const DbfField& null_flags) {
    // Bits are given out in column order, and only to nullable fields. The tenth of them has bit
    // 9, hence byte 9 / 8 = 1 of the flags and mask 1 << 1 = 2. A bit beyond the width of the
    // flags would land in bytes that are not theirs.
    int bit = 0;
    for (DbfField& field : header.fields) {
        if (!field.nullable) continue;
        if (bit / 8 >= null_flags.width) throw file.damaged("в записях нет признаков пустых значений");
        field.null_byte = null_flags.offset + bit / 8;
        field.null_mask = char(1 << bit++ % 8);
    }
}

void read_fields(const StagedFile& file, DbfHeader& header, bool has_flags) {
    const QByteArray bytes = file.read(0, header.size);
    DbfField null_flags;
    int offset = 1;
    // Once `at` reaches the header's end the condition holds without touching bytes[at], and the
    // check below throws. A list with no end mark is thus not read past the buffer.
    for (int at = prefix_size; at >= header.size || bytes[at] != descriptors_end; at += descriptor_size) {
        if (at + descriptor_size > header.size) throw file.damaged("список колонок не закончен");
        DbfField field = read_descriptor(bytes.constData() + at, header.page, has_flags);
        field.descriptor = at;
        // Offsets start at 1, after the record's mark. Widths 10 and 8 give offsets 1 and 11 and a
        // total of 19, which must equal the record size in the prefix. The offset stored in the
        // descriptor is not consulted.
        field.offset = std::exchange(offset, offset + field.width);
        if (char(field.type) == null_flags_type) {
            null_flags = field;
        } else if (is_sound(field) && !header.find(field.name)) {
            header.fields.push_back(field);
        } else {
            throw file.damaged(QString("неверно описана колонка «%1»").arg(field.name.name()));
        }
    }
    if (header.fields.empty() || offset != header.record_size) throw file.damaged("длина записи не отвечает колонкам");
    place_null_flags(file, header, null_flags);
}

void check_length(const StagedFile& file, const DbfHeader& header) {
    const qint64 end = header.offset_of(header.count);
    if (file.size() < end) throw file.damaged("он обрывается");
    // The end mark may be missing, and less than a record may trail. With a record size of 100, 99
    // extra bytes pass, while 100 or more must begin with an end mark.
    if (file.size() >= end + header.record_size && file.read(end, 1)[0] != DbfHeader::end_mark) {
        throw file.damaged("в нём больше записей, чем указано в заголовке");
    }
}

QStringList short_names(const Fields& fields) {
    // Starts with all the full names, so a cut name also avoids short names that come later. With
    // room for ten letters ACCOUNT_NUMBER becomes ACCOUNT_NU; ACCOUNT_NUMERIC would become the
    // same, so it gets ACCOUNT_N2.
    QStringList taken;
    for (const Field& field : fields) taken.append(field.name.name());
    for (QString& name : taken) {
        if (name.size() <= DbfHeader::max_name_length) continue;
        QString cut = name.left(DbfHeader::max_name_length);
        for (int n = 2; taken.contains(cut); ++n) {
            const QString digits = QString::number(n);
            cut = name.left(DbfHeader::max_name_length - digits.size()) + digits;
        }
        name = cut;
    }
    return taken;
}

QByteArray descriptor_of(const QByteArray& name, const Field& field, int offset, char flags) {
    QByteArray bytes = name.leftJustified(descriptor_size, '\0');
    bytes[descriptor::type] = char(field.type);
    qToLittleEndian<qint32>(offset, bytes.data() + descriptor::offset);
    bytes[descriptor::width] = char(field.width);
    bytes[descriptor::decimals] = char(field.decimals);
    bytes[descriptor::flags] = flags;
    // Sets the lowest byte of the little-endian counter; the others are already zero, so both the
    // first number and the step are 1.
    if (flags & field_flag::auto_increment) bytes[descriptor::next_number] = bytes[descriptor::step] = 1;
    return bytes;
}

char flags_of(const Field& field) {
    const bool binary = QByteArrayView("IYBT").contains(char(field.type));
    const bool numbered = field.auto_increment && field.type == FieldType::integer;
    return (field.nullable ? field_flag::nullable : 0) | (binary ? field_flag::binary : 0) |
           (numbered ? field_flag::auto_increment : 0);
}

// Appends the descriptors and returns the size of a record.
int describe_fields(QByteArray& bytes, const QString& path, const Fields& fields, CodePage page) {
    const QStringList names = short_names(fields);
    int offset = 1;
    for (int position = 0; Field field : fields) {
        if (const int width = fixed_width(field.type)) field.width = width;
        if (!is_sound(field)) {
            throw Error(QString("Колонку «%1» нельзя записать в файл %2.").arg(field.name.name(), path));
        }
        bytes += descriptor_of(encode(names[position++].toUpper(), page), field, offset, flags_of(field));
        offset += field.width;
    }
    if (const int nullable = std::ranges::count(fields, true, &Field::nullable)) {
        // One bit for each nullable field, rounded up to bytes: 8 fields take 1 byte, 9 take (9 +
        // 7) / 8 = 2. The flags come last, so they shift no column.
        const Field null_flags{.type = FieldType(null_flags_type), .width = (nullable + 7) / 8};
        bytes += descriptor_of("_NullFlags", null_flags, offset, field_flag::hidden | field_flag::binary);
        offset += null_flags.width;
    }
    bytes += descriptors_end;
    return offset;
}

}  // namespace

DbfHeader DbfHeader::read(const StagedFile& file, CodePage when_unmarked) {
    const QByteArray bytes = file.read(0, prefix_size);
    const uchar version = bytes[prefix::version];
    if (!one_of(version, version_plain, version_with_memos, version_typed, version_numbered)) {
        throw DamagedFile(QString("Файл %1 не является таблицей DBF известного формата.").arg(file.path()));
    }
    const uchar mark = bytes[prefix::code_page];
    DbfHeader header{
        .size = qFromLittleEndian<quint16>(bytes.constData() + prefix::size),
        .record_size = qFromLittleEndian<quint16>(bytes.constData() + prefix::record_size),
        .count = qFromLittleEndian<quint32>(bytes.constData() + prefix::count),
        .page = mark == mark_1251 ? CodePage::windows_1251 : when_unmarked,
        .flags = bytes[prefix::flags],
    };
    // A known mark in the file wins over when_unmarked, which serves for every other mark.
    if (one_of(mark, mark_866, older_mark_866)) header.page = CodePage::dos_866;
    read_fields(file, header, one_of(version, version_typed, version_numbered));
    check_length(file, header);
    return header;
}

void DbfHeader::write_counters(StagedFile& file) const {
    const auto write_number = [&](int offset, quint32 number) {
        char bytes[4];
        qToLittleEndian(number, bytes);
        file.write(offset, {bytes, 4});
    };
    write_number(prefix::count, count);
    for (const DbfField& field : fields) {
        if (field.auto_increment) write_number(field.descriptor + descriptor::next_number, field.next_number);
    }
    // The bit is cleared in the file alone. The method is const, so `flags` keeps it and each
    // later call writes the byte again.
    if (flags & table_flag::index) file.write(prefix::flags, QByteArray(1, flags & ~table_flag::index));
}

// The pointer leads into `fields`, and DbfFile::note_number() relies on that to find the field's
// index. It holds until the vector changes.
const DbfField* DbfHeader::find(const ColumnName& column) const {
    const auto found = std::ranges::find(fields, column, &Field::name);
    return found == fields.end() ? nullptr : &*found;
}

bool DbfHeader::has_memos() const {
    return std::ranges::count(fields, FieldType::memo, &Field::type) > 0;
}

void write_empty_table(StagedFile& file, const Fields& fields, CodePage page, Membership membership) {
    QByteArray bytes(prefix_size, '\0');
    const int record_size = describe_fields(bytes, file.path(), fields, page);
    if (fields.empty() || fields.size() > max_fields || record_size > max_record_size) {
        throw Error(QString("Таблицу с такими колонками нельзя записать в файл %1.").arg(file.path()));
    }
    // The name takes its full 263 bytes even when empty, and has to be in place before the
    // header's size is taken below.
    bytes +=
        QByteArray(membership == Membership::in_container ? "zebase.dbc" : "").leftJustified(container_name_size, '\0');

    const auto numbered = [](const Field& field) { return flags_of(field) & field_flag::auto_increment; };
    const bool has_memos = std::ranges::count(fields, FieldType::memo, &Field::type) > 0;
    bytes[prefix::version] = std::ranges::any_of(fields, numbered) ? version_numbered : version_typed;
    // The date does not follow the clock: it is the first of January of ZELMINA_YEAR, with the
    // year cut to two digits.
    bytes[prefix::date] = ZELMINA_YEAR % 100;
    bytes[prefix::date + 1] = bytes[prefix::date + 2] = 1;
    qToLittleEndian<quint16>(bytes.size(), bytes.data() + prefix::size);
    qToLittleEndian<quint16>(record_size, bytes.data() + prefix::record_size);
    bytes[prefix::flags] =
        (has_memos ? table_flag::memos : 0) | (membership == Membership::container ? table_flag::container : 0);
    bytes[prefix::code_page] = char(page == CodePage::dos_866 ? mark_866 : mark_1251);
    file.assign(bytes + DbfHeader::end_mark);
}

}  // namespace zelmina
