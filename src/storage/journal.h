#pragma once

#include "storage/staged_file.h"

namespace zelmina {

// Changes several files of a folder all at once. The old bytes go to a journal file first, and the moment at which
// the change counts is when that file leaves its name: it becomes the draft that the next journal is written over. A
// file replaced by a copy keeps its bytes under another name instead, and the journal only says so; such a journal
// leaves its name for one of its own, and is kept under it until the old files are gone. While it is there under its
// own name, the files may hold anything between the two states. The caller keeps other stations away meanwhile.
class Journal {
public:
    static constexpr QStringView file_name = u"zelmina.jnl";

    Journal(FileSystem& files, QString folder, bool durable);

    // When it throws, the old state is back, or the journal is left to bring it back.
    void commit(const Patches& changes);

    bool is_left_behind() const;
    // What brings the old state back.
    Patches read() const;
    void roll_back(const Patches& undo);
    // Removes the old files that the copies of a change that counted have left, when a failure or a kill kept it from
    // removing them itself. No journal may be left behind, and no station may be changing the files.
    void remove_replaced();

private:
    QString path_of(const QString& name) const { return folder_ + u'/' + name; }
    Patch inverse(const QString& name, const Patch& change) const;
    void write(const Patches& undo);
    void apply(const Patches& patches);
    void put_copy(const QString& path, const Patch& patch);
    void undo_copy(const QString& path, const Patch& undo);
    void set_aside();  // the journal counts no more, and waits as the draft of the next
    QString retired_path() const { return path_ + ".done"; }
    QString draft_path() const { return path_ + ".tmp"; }

    FileSystem& files_;
    QString folder_;
    QString path_;
    bool durable_;
};

}  // namespace zelmina
