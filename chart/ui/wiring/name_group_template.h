#pragma once
// Joins the name groups to the charting shell: template 147 makes a name-group document shown
// as its table in a document window with the edit menu, stepping the application's active chart
// frame through the group.
namespace chart {

// Called once by the program before the toolkit starts.
void wire_name_group_template();

} // namespace chart
