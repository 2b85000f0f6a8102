#pragma once

// A role's working folder of a demo made whole, with last year's December saved as the program saves it. For
// TestContext<MadeDemo>.

#include <QTemporaryDir>

#include "delivery/working_folder.h"
#include "last_december/last_december.h"
#include "storage/paths.h"

namespace zelmina {

class MadeDemo {
public:
    explicit MadeDemo(demo::Role role = demo::Role::school) : role_(role) {
        write_file(program_, "program");
        make_working_folder(demo_, Edition::demo, {program_});
        save_last_december(demo_);
    }

    QString path() const { return path_of(role_); }
    QString path_of(demo::Role role) const { return resolve_path(demo_, demo::folder_of(role)); }
    QString year_path() const { return year_folder_in(path()); }
    QString postings_path() const { return postings_folder_in(path()); }

private:
    demo::Role role_;
    QTemporaryDir root_;
    QString demo_ = root_.filePath(u"demo"_s), program_ = root_.filePath(u"zelm"_s);
};

// Another role's working folder of a demo made once, for TestContext<RoleOfMadeDemo>(demo, role).
class RoleOfMadeDemo {
public:
    RoleOfMadeDemo(const MadeDemo& demo, demo::Role role) : path_(demo.path_of(role)) {}

    QString path() const { return path_; }
    QString year_path() const { return year_folder_in(path_); }
    QString postings_path() const { return postings_folder_in(path_); }

private:
    QString path_;
};

}  // namespace zelmina
