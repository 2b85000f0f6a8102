/*
 * Downloads an address with libcurl, blocking the caller until the transfer ends. curl hands the
 * answer piece by piece to receive(), which gathers it in a Reply on the stack of http_get(); a
 * result other than success becomes an exception, and the bytes gathered so far are dropped.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <memory>

#include "base/error.h"

namespace zelmina {
namespace {

constexpr long seconds_to_connect = 5;
constexpr long seconds_in_all = 20;

struct Reply {
    qsizetype limit;
    QByteArray bytes = {};
};

std::size_t receive(char* data, std::size_t, std::size_t count, Reply* reply) {
    // Returning less than `count` makes curl end the transfer with a write error, which http_get()
    // throws. An answer of exactly `limit` bytes still passes.
    if (reply->bytes.size() + qsizetype(count) > reply->limit) return 0;
    reply->bytes.append(data, qsizetype(count));
    return count;
}

}  // namespace

QByteArray http_get(const QString& address, qsizetype size_limit) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> request(curl_easy_init(), curl_easy_cleanup);
    Reply reply{size_limit};
    CURL* curl = request.get();
    curl_easy_setopt(curl, CURLOPT_URL, address.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Without this the page that comes with a status such as 404 would be returned as the answer.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds_to_connect);
    // This covers the whole transfer, the time to connect included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, seconds_in_all);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    if (const CURLcode result = curl_easy_perform(curl); result != CURLE_OK) {
        if (result == CURLE_COULDNT_RESOLVE_HOST) {
            throw Unreachable(QString("Не удалось получить %1: %2.").arg(address, curl_easy_strerror(result)));
        }
        throw Error(QString("Не удалось получить %1: %2.").arg(address, curl_easy_strerror(result)));
    }
    return reply.bytes;
}

}  // namespace zelmina
