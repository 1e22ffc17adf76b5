#pragma once
// Documents for the shell's tests, which link no program document: every template not wired
// otherwise makes a plain document that holds nothing of its file and shows an empty view;
// template 149 makes the search document where the test program links it.
namespace chart::test {

// Adds the wiring once per test program; later calls do nothing.
void wire_plain_documents();

} // namespace chart::test
