// Reading and grouping postings, against a plain loop over the same records and the sqlite3 shell. Each is timed in a
// process of its own, and each gives its sums, which must be the same.

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>

#include "base/error.h"
#include "calc/postings/postings.h"
#include "delivery/demo/turnover_file.h"
#include "fresh_process.h"
#include "measure.h"
#include "plain_sums.h"
#include "storage/dbf.h"

namespace zelmina::bench {
namespace {

const QStringList keys{"nd", "nk", "rasdr", "cst", "cstv", "st"}, others{"inn", "mes", "adm", "dv", "inn_k"};

Columns columns_named(const QStringList& names) {
    Columns columns;
    for (const QString& name : names) columns.emplace_back(name);
    return columns;
}

QString digest_of_groups(const Table& groups) {
    QStringList lines;
    for (ConstRow group : groups) {
        QString line;
        for (const QString& name : keys) line += group.value(ColumnName(name)).to_string() + '|';
        lines << line + group.value(ColumnName(u"gsum")).as<Decimal>().to_string(2);
    }
    return digest_of(lines);
}

const FreshWork plain_loop("plain_sums", [](const QStringList& arguments) {
    return digest_of(plain_sums(arguments[0], keys, others, "gsum"));
});

// As a table, the way any table of the program is read.
const FreshWork read_table("read_and_sum", [](const QStringList& arguments) {
    const Columns key = columns_named(keys), amount = columns_named({"gsum"});
    return digest_of_groups(
        read_dbf(arguments[0], {.columns = key + columns_named(others) + amount}).sum_by(key, amount));
});

// As postings of the month, the way a calculation reads them.
const FreshWork read_postings("read_postings", [](const QStringList& arguments) {
    const Columns key = columns_named(keys);
    return digest_of_groups(
        Postings::read(arguments[0], 12, key + columns_named(others) + columns_named({"gsum"})).summed_by(key));
});

// For a profiler: the file that the works above read.
const FreshWork write_postings("write_postings", [](const QStringList& arguments) {
    write_dbf(arguments[0],
              demo::turnover_rows(demo::busy_books(2026, arguments[1].toInt()), 12, demo::Detail::documents));
    return QString();
});

// A file of 200,000 postings, and one with them `times` over.
class PostingsFile {
public:
    PostingsFile() {
        const Table postings = demo::turnover_rows(demo::busy_books(2026, 200'000), 12, demo::Detail::documents);
        write_dbf(folder_.filePath("postings1.dbf"), postings);
        write_csv(csv(), postings);
    }

    QString path(int times) {
        const QString path = folder_.filePath(QString("postings%1.dbf").arg(times));
        if (QFile::exists(path)) return path;
        QFile single(this->path(1)), repeated(path);
        if (!single.open(QIODevice::ReadOnly) || !repeated.open(QIODevice::WriteOnly)) throw Error("cannot copy");
        QByteArray head = single.read(32);
        const quint32 count = qFromLittleEndian<quint32>(head.constData() + 4);
        const int header_size = qFromLittleEndian<quint16>(head.constData() + 8);
        const int record_size = qFromLittleEndian<quint16>(head.constData() + 10);
        qToLittleEndian<quint32>(count * times, head.data() + 4);
        repeated.write(head + single.read(header_size - 32));
        const qint64 records = qint64(count) * record_size;
        for (int time = 0; time < times; ++time) {
            single.seek(header_size);
            for (qint64 left = records; left > 0;) left -= repeated.write(single.read(std::min<qint64>(left, 1 << 24)));
        }
        repeated.write(QByteArray(1, 0x1A));
        return path;
    }
    QString csv() const { return folder_.filePath("postings.csv"); }

private:
    QTemporaryDir folder_;
};

PostingsFile& postings_file() {
    static PostingsFile file;
    return file;
}

// The best of three rounds of each, and the peak of memory of the work's own process: at most 200 MiB for each 200,000
// postings.
void compare_with_plain_loop(benchmark::State& state, const FreshWork& ours, double target) {
    const int times = int(state.range(0)) / 200'000;
    const QString path = postings_file().path(times);
    FreshResult best_ours{.seconds = HUGE_VAL}, best_plain{.seconds = HUGE_VAL};
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            const FreshResult mine = ours.run({path}), plain = plain_loop.run({path});
            if (mine.answer != plain.answer) {
                const std::string why = ("the sums differ: " + mine.answer + " against " + plain.answer).toStdString();
                return state.SkipWithError(why.c_str());
            }
            if (mine.seconds < best_ours.seconds) best_ours = mine;
            best_plain.seconds = std::min(best_plain.seconds, plain.seconds);
        }
        state.SetIterationTime(best_ours.seconds);
    }
    report_ratio_of(state, best_ours.seconds, best_plain.seconds, target,
                    report_peak(state, best_ours.peak_mib, 200 * times));
}

// 12 columns, summed by six keys.
void read_and_sum_postings(benchmark::State& state) {
    compare_with_plain_loop(state, read_table, 1.5);
}
ZELMINA_BENCHMARK(read_and_sum_postings)->ArgName("postings")->Arg(200'000)->Arg(800'000);

void read_and_group_postings(benchmark::State& state) {
    compare_with_plain_loop(state, read_postings, 1.5);
}
ZELMINA_BENCHMARK(read_and_group_postings)->ArgName("postings")->Arg(200'000)->Arg(800'000);

// The plain loop against the sqlite3 shell importing the same postings and grouping them.
void plain_loop_against_sqlite(benchmark::State& state) {
    const QString path = postings_file().path(1), csv = postings_file().csv();
    const QString key = keys.join(u','),
                  query = QString("select %1, printf('%.2f', sum(gsum)) from postings group by %1;").arg(key);
    for (auto _ : state) {
        double plain_seconds = HUGE_VAL, their_seconds = HUGE_VAL;
        for (int round = 0; round < 3; ++round) {
            const FreshResult plain = plain_loop.run({path});
            const auto start = std::chrono::steady_clock::now();
            const QString their_answer =
                digest_of(run_sqlite(import_csv(csv, "postings") + query).split(u'\n', Qt::SkipEmptyParts));
            their_seconds = std::min(their_seconds,
                                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            plain_seconds = std::min(plain_seconds, plain.seconds);
            if (plain.answer != their_answer) return state.SkipWithError("the sums differ from those of sqlite3");
        }
        state.SetIterationTime(plain_seconds);
        report_ratio_of(state, plain_seconds, their_seconds, 0.25);
    }
}
ZELMINA_BENCHMARK(plain_loop_against_sqlite);

}  // namespace
}  // namespace zelmina::bench
