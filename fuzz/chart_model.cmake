# The charting program's binary documents: the header checks of the document classes, the
# recognition of a file before a document exists, and the archive strings.
set(chart_model_source ${CORVANE_ROOT}/chart/model)
add_executable(fuzz_document_header ${chart_model_source}/fuzz/fuzz_document_header.cpp
    ${chart_model_source}/archive.cpp ${chart_model_source}/archive_string.cpp
    ${chart_model_source}/binary_document_header.cpp ${chart_model_source}/document_recognition.cpp)
target_include_directories(fuzz_document_header PRIVATE ${CORVANE_ROOT}/chart ${CORVANE_ROOT}/platform/core/include)
# The chart file: header rules, pane groups with a stand-in series factory, pane records.
add_executable(fuzz_chart_file ${chart_model_source}/fuzz/fuzz_chart_file.cpp
    ${chart_model_source}/chart_file.cpp ${chart_model_source}/pending_panes.cpp
    ${chart_model_source}/pane_record.cpp ${chart_model_source}/framework_string.cpp
    ${chart_model_source}/migrate_indicator_index.cpp ${chart_model_source}/chart_series.cpp
    ${chart_model_source}/series_definition.cpp ${chart_model_source}/archive.cpp
    ${chart_model_source}/archive_string.cpp ${chart_model_source}/binary_document_header.cpp
    ${CORVANE_ROOT}/library/database/date.cpp ${CORVANE_ROOT}/library/database/stock_code.cpp
    ${CORVANE_ROOT}/platform/core/src/text_encoding.cpp ${CORVANE_ROOT}/platform/core/src/file_io.cpp)
target_include_directories(fuzz_chart_file PRIVATE ${CORVANE_ROOT}/chart ${CORVANE_ROOT}/platform/core/include
    ${CORVANE_ROOT}/platform/ui/engine/include ${CORVANE_ROOT}/library/include)
