#pragma once
// The download's HTTP client: it shows the transfer's progress and stops it on cancel.
#include <ledra/http_getter.h>

namespace datamanager {

class BackgroundProgressDialog;

class CorhpGetter : public ledra::HttpGetter {
public:
    explicit CorhpGetter(BackgroundProgressDialog& dialog) : dialog_(dialog) {}
    int reading() override;

private:
    BackgroundProgressDialog& dialog_;
};

} // namespace datamanager
