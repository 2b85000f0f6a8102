#include "app/zemem.h"

#include "app/folder_paths.h"
#include "app/record.h"
#include "base/error.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr int path_width = 254;

const Members<Zemem> members{{u"zept", &Zemem::zept},
                             {u"zeuv", &Zemem::zeuv},
                             {u"zets", &Zemem::zets},
                             {u"zead", &Zemem::zead},
                             {u"zeprog", &Zemem::zeprog}};

QString path_in(const QString& work_dir) {
    return resolve_path(work_dir, "zemem.dbf");
}

}  // namespace

std::optional<Zemem> load_zemem(const QString& work_dir) {
    if (!file_exists(path_in(work_dir))) return std::nullopt;
    const Table rows = read_dbf(path_in(work_dir));
    return rows.empty() ? std::nullopt : std::optional(read_record(rows.front(), members));
}

void save_zemem(const QString& work_dir, const Zemem& zemem) {
    for (const QString& path : {zemem.zept, zemem.zead}) {
        if (path.size() > path_width) throw Error(QString("Слишком длинный путь: %1").arg(path));
    }
    Table rows{text_field(TextColumn{u"zept"}, path_width), integer_field(IntColumn{u"zeuv"}),
               integer_field(IntColumn{u"zets"}), text_field(TextColumn{u"zead"}, path_width),
               text_field(TextColumn{u"zeprog"}, 15)};
    write_record(rows.append(), zemem, members);
    write_dbf(path_in(work_dir), rows);
}

QString program_name(int year) {
    return "zelm" + two_digits(year) + ".exe";
}

}  // namespace zelmina
