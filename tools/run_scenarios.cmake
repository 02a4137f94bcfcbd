message("no scenarios yet")
