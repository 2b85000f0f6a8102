#include "storage/memo_file.h"

#include <QtEndian>

namespace zelmina {
namespace {

// Numbers are big-endian. The header holds the next free block and the size of a block;
// a text begins with its kind and its length.
constexpr int header_size = 512;
constexpr int block_size_offset = 6;
constexpr int our_block_size = 64;
constexpr int text_prefix_size = 8;
constexpr quint32 text_kind = 1;
constexpr quint32 last_kind = 2;

QByteArray big_endian(quint32 number) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(number, bytes.data());
    return bytes;
}

}  // namespace

MemoFile::MemoFile(StagedFile& file)
    : file_(&file), block_size_(qFromBigEndian<quint16>(file.read(0, header_size).constData() + block_size_offset)) {
    if (block_size_ == 0) throw file.damaged("не указан размер блока");
}

void MemoFile::write_empty(StagedFile& file) {
    file.assign((big_endian(header_size / our_block_size) + big_endian(our_block_size)).leftJustified(header_size, 0));
}

QByteArray MemoFile::read(quint32 block) const {
    if (block == 0) return {};
    const qint64 offset = block * block_size_;
    const QByteArray prefix = file_->read(offset, text_prefix_size);
    if (offset < header_size || qFromBigEndian<quint32>(prefix.constData()) > last_kind) {
        throw file_->damaged(QString("в блоке %1 нет текста").arg(block));
    }
    return file_->read(offset + text_prefix_size, qFromBigEndian<quint32>(prefix.constData() + 4));
}

quint32 MemoFile::add(QByteArrayView text) {
    if (text.empty()) return 0;
    const auto blocks_for = [&](qint64 size) { return (size + block_size_ - 1) / block_size_; };
    const qint64 block = blocks_for(file_->size());
    // In a file that has lost its end, a new text would come where old records still point.
    if (qFromBigEndian<quint32>(file_->read(0, 4).constData()) > block) throw file_->damaged("он обрывается");
    const qint64 next = block + blocks_for(text_prefix_size + text.size());

    QByteArray bytes(block * block_size_ - file_->size(), '\0');
    bytes.append(big_endian(text_kind)).append(big_endian(text.size())).append(text);
    file_->write(file_->size(), bytes.leftJustified(next * block_size_ - file_->size(), '\0'));
    file_->write(0, big_endian(next));
    return block;
}

}  // namespace zelmina
