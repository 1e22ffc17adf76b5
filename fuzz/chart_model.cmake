# The charting program's binary documents: the header checks of the document classes, the
# recognition of a file before a document exists, and the archive strings.
set(chart_model_source ${CORVANE_ROOT}/chart/model)
add_executable(fuzz_document_header ${chart_model_source}/fuzz/fuzz_document_header.cpp
    ${chart_model_source}/archive.cpp ${chart_model_source}/archive_string.cpp
    ${chart_model_source}/binary_document_header.cpp ${chart_model_source}/document_recognition.cpp)
target_include_directories(fuzz_document_header PRIVATE ${CORVANE_ROOT}/chart ${CORVANE_ROOT}/platform/core/include)
